#pragma once
#include <cstddef>
#include <cstdint>

namespace relayd {

/// Bytes from the kernel's random source (getrandom): match ids and salts must not be
/// guessable from earlier ones. Aborts the relay if the kernel cannot supply them, since
/// carrying on with predictable ids would be worse than stopping.
void SecureRandomBytes(void* out, std::size_t n);
std::uint64_t SecureRandomU64();

}  // namespace relayd
