// The procedures of workers and withdrawals.
#pragma once

namespace tevra {
}  // namespace tevra
