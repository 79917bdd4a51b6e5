#pragma once
// Fixed arrays of the passive-modelling records, indexed from 1 as the model's
// tables are; an index outside 1..N raises RangeError.
#include "util/errors.h"

#include <array>
#include <cstddef>

// Elements 1..N of T, every index checked.
template <typename T, int N>
class OneBased {
public:
    static constexpr int Capacity = N;
    T& operator[](int i) { return data_[Index(i)]; }
    const T& operator[](int i) const { return data_[Index(i)]; }
    T* begin() { return data_.data(); }
    T* end() { return data_.data() + N; }
    void Fill(const T& v) { data_.fill(v); }

private:
    static std::size_t Index(int i) {
        if (i < 1 || i > N) throw RangeError();
        return static_cast<std::size_t>(i - 1);
    }
    std::array<T, N> data_{};
};

