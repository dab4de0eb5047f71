#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Whether `url` may be handed to the system's browser: an http or https address with a host,
/// without spaces or control characters. Anything else (other schemes, local files, empty
/// text) is refused.
bool IsOpenableUrl(std::string_view url);

/// Opens an http(s) address in the system's browser with the system opener (`xdg-open`),
/// started from an argument vector, never through a shell, and not waited for. A refused
/// address is logged and nothing starts. A headless run (tests, CI) only logs the address.
/// Answers whether the opener was started.
bool OpenUrl(const std::string& url);

}  // namespace engine
