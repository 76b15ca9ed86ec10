// The procedures of the billing configuration.
#pragma once

namespace tevra {
}  // namespace tevra
