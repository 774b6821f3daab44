#pragma once
// A non-owning reference to something callable without arguments: a function or a lambda that
// outlives the call it is passed to. Unlike std::function it never allocates, so draw code can
// hand bodies around every frame.
#include <memory>
#include <type_traits>

namespace vantor {

class FunctionRef {
public:
    FunctionRef(void (*function)()) noexcept : call_(&CallFunction) { target_.function = function; }

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
             !std::is_function_v<std::remove_reference_t<F>> && std::is_invocable_v<F&>)
        FunctionRef(F&& callable)
    noexcept : call_(&CallObject<std::remove_reference_t<F>>) {
        target_.object = const_cast<void*>(static_cast<const void*>(std::addressof(callable)));
    }

    void operator()() const { call_(target_); }

private:
    union Target {
        void* object;
        void (*function)();
    };
    static void CallFunction(Target t) { t.function(); }
    template <class F> static void CallObject(Target t) { (*static_cast<F*>(t.object))(); }

    Target target_{};
    void (*call_)(Target);
};

} // namespace vantor
