#pragma once
// A replaceable service back-end: the default one serves until another is
// installed (a test's recorder); installing nullptr brings the default back.
namespace plat {

template <class Backend, class Default>
class BackendSlot {
public:
    Backend& Get() { return current_ ? *current_ : default_; }
    // Installs a back-end (nullptr: the default); returns the one in force before.
    Backend* Set(Backend* backend) {
        Backend* previous = &Get();
        current_ = backend;
        return previous;
    }

private:
    Default default_;
    Backend* current_ = nullptr;
};

}  // namespace plat
