// A callable passed down a call, by reference: what a wait runs when it is woken, how an environment
// variable is looked up. It owns nothing and allocates nothing (std::function would bring its type
// erasure into the DOS program for these few calls); what it refers to must outlive the call it is
// passed to, as an argument always does.
#pragma once

#include <type_traits>

namespace kestrel {

template <typename Signature>
class FunctionRef;

template <typename Result, typename... Arguments>
class FunctionRef<Result(Arguments...)> {
 public:
  template <typename Callable>
  requires(!std::is_same_v<std::remove_cvref_t<Callable>, FunctionRef>)
      FunctionRef(Callable&& callable)  // any callable converts freely
      : object_(const_cast<void*>(static_cast<const void*>(&callable))),
        call_([](void* object, Arguments... arguments) -> Result {
          return (*static_cast<std::remove_reference_t<Callable>*>(object))(arguments...);
        }) {}

  Result operator()(Arguments... arguments) const { return call_(object_, arguments...); }

 private:
  void* object_;
  Result (*call_)(void*, Arguments...);
};

}  // namespace kestrel
