#pragma once
// The entries of the tables through which a part of the program that builds
// early (the main window, the data store, the start form, the day-book
// editor) reaches the parts built after it. Every table is a struct of named
// entries, filled once by the program's wiring (src/app/ProgramWiring.cpp)
// and by tests with their own stand-ins. An entry called while still empty
// says so ("Finestra non disponibile: " and the entry's caption) instead of
// doing nothing, so a forgotten wiring is never a silent dead button.
//
// Every table lists its entries in forEachHook, so that a test can walk the
// program's wiring and name any entry left empty; HOOK_TABLE_SIZE checks at
// compile time that no entry is missing from that list.

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

// Says that the window or command `caption` is not available.
void ReportMissingHook(const QString& caption);

template <class Sig> class Hook;

template <class R, class... Args> class Hook<R(Args...)> {
public:
    // `name` is the entry's name in its table; `caption` the command or
    // window a user knows it by (the name when none is given).
    explicit Hook(const char* name, const char* caption = nullptr)
        : name_(name), caption_(caption ? caption : name) {}

    Hook(const Hook&) = default;
    Hook(Hook&&) = default;
    Hook& operator=(const Hook&) = default;
    Hook& operator=(Hook&&) = default;

    // Fills the entry (an empty function or nullptr empties it); the entry
    // keeps its name.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Hook>) Hook& operator=(F&& f) {
        fn_ = std::forward<F>(f);
        return *this;
    }

    explicit operator bool() const { return bool(fn_); }
    const char* name() const { return name_; }
    QString caption() const { return QString::fromUtf8(caption_); }

    // Runs the entry; an empty one reports itself and gives R{}.
    R operator()(Args... args) const {
        if (!fn_) {
            ReportMissingHook(caption());
            if constexpr (!std::is_void_v<R>)
                return R{};
            else
                return;
        }
        return fn_(std::forward<Args>(args)...);
    }

private:
    const char* name_;
    const char* caption_;
    std::function<R(Args...)> fn_;
};

// Every entry has the same size whatever its signature, so a table's size
// tells how many entries it has: forEachHook must list that many.
#define HOOK_TABLE_SIZE(Table, entries)                                                            \
    static_assert(sizeof(Table) == (entries) * sizeof(Hook<void()>),                               \
                  #Table ": every entry is listed in forEachHook and counted here")
