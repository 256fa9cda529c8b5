#pragma once
// A flag held for the length of a scope. Commands that let pending events
// run (DoEvents, a message box) guard themselves against running twice with
// a flag; the guard gives it back its earlier value on every way out, an
// early return or an exception included, so no exit path can leave a command
// locked out for good.

class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag, bool value = true) : flag_(&flag), saved_(flag) {
        flag = value;
    }
    ~ScopedFlag() { release(); }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

    // Gives the flag back now, for a command that hands over to another one
    // guarded by the same flag; the end of the scope then does nothing.
    void release() {
        if (!flag_) return;
        *flag_ = saved_;
        flag_ = nullptr;
    }

private:
    bool* flag_;
    bool saved_;
};
