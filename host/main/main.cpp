// The application's main program (placeholder until the host lands).
#include <cstdio>
int main() {
  std::puts("TEVRA");
  return 0;
}
