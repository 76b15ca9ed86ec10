// The procedures of social-security affiliation and events.
#pragma once

namespace tevra {
}  // namespace tevra
