#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

/// The 32-bit code of a command or remote call, from its name alone (FNV-1a over the UTF-8
/// bytes), so two builds that agree on the names agree on the codes.
constexpr std::uint32_t NetworkHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

/// The name of a command or remote call is the name of its member function ("RpcTakeTurn" for
/// `&PoolManager_Net::RpcTakeTurn`), read by the compiler from this function's own signature,
/// where GCC and Clang both spell the argument as "Member = &Class::Name".
template <auto Member>
constexpr std::string_view MemberCallName() {
  constexpr std::string_view signature = __PRETTY_FUNCTION__;
  constexpr std::string_view key = "Member = ";
  constexpr std::size_t start = signature.find(key) + key.size();
  constexpr std::size_t end = signature.find_first_of(";]", start);
  constexpr std::string_view qualified = signature.substr(start, end - start);
  constexpr std::string_view name = qualified.substr(qualified.rfind("::") + 2);
  static_assert(signature.find(key) != std::string_view::npos &&
                    qualified.rfind("::") != std::string_view::npos && !name.empty(),
                "this compiler spells template arguments in a way MemberCallName cannot read");
  return name;
}

/// The wire code of a command or remote call named by its member.
template <auto Member>
constexpr std::uint32_t MemberCallCode() {
  return NetworkHash(MemberCallName<Member>());
}

}  // namespace engine
