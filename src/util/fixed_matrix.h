#pragma once
// Matrix and vector records of fixed capacity, indexed from 1 as every table of
// the program, stored row by row. An index outside the capacity raises
// RangeError.
//
// Small records keep their elements inside the object. Large records (the
// 2048 x 2048 work matrices, 32 or 64 MiB) take zeroed storage from the heap
// when they are created and return it when destroyed; the system commits the
// pages only when they are written, so a program holding several such records
// pays for the blocks it uses. A failed allocation raises OutOfMemoryError.
// Large records are neither copied nor moved: they are handled by reference.
#include "util/errors.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace fixed_matrix_detail {

template <typename T, std::size_t Count>
class InlineStore {
public:
    T* get() { return data_.data(); }
    const T* get() const { return data_.data(); }

private:
    std::array<T, Count> data_{};
};

template <typename T, std::size_t Count>
class HeapStore {
    static_assert(std::is_trivially_copyable_v<T>, "zeroed heap storage holds plain values only");

public:
    HeapStore() : data_(static_cast<T*>(std::calloc(Count, sizeof(T)))) {
        if (!data_) throw OutOfMemoryError();
    }
    HeapStore(const HeapStore&) = delete;
    HeapStore& operator=(const HeapStore&) = delete;

    T* get() { return data_.get(); }
    const T* get() const { return data_.get(); }

private:
    struct Free {
        void operator()(T* p) const noexcept { std::free(p); }
    };
    std::unique_ptr<T, Free> data_;
};

inline std::size_t CheckedIndex(int i, int capacity) {
    if (i < 1 || i > capacity) throw RangeError();
    return static_cast<std::size_t>(i - 1);
}

}  // namespace fixed_matrix_detail

// N x N elements of T, [row, column] from 1.
template <typename T, int N, bool OnHeap>
class FixedMatrix {
public:
    using Element = T;
    static constexpr int Capacity = N;

    T& operator()(int row, int col) { return store_.get()[Offset(row, col)]; }
    const T& operator()(int row, int col) const { return store_.get()[Offset(row, col)]; }

    // Row-major storage with a row stride of Capacity; element [1, 1] first.
    T* Data() { return store_.get(); }
    const T* Data() const { return store_.get(); }

private:
    static std::size_t Offset(int row, int col) {
        return fixed_matrix_detail::CheckedIndex(row, N) * N + fixed_matrix_detail::CheckedIndex(col, N);
    }

    std::conditional_t<OnHeap, fixed_matrix_detail::HeapStore<T, std::size_t(N) * N>,
                       fixed_matrix_detail::InlineStore<T, std::size_t(N) * N>>
        store_;
};

// N elements of T, indexed from 1.
template <typename T, int N>
class FixedVector {
public:
    using Element = T;
    static constexpr int Capacity = N;

    T& operator()(int i) { return data_[fixed_matrix_detail::CheckedIndex(i, N)]; }
    const T& operator()(int i) const { return data_[fixed_matrix_detail::CheckedIndex(i, N)]; }

private:
    std::array<T, N> data_{};
};
