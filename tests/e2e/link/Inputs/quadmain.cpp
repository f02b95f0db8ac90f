/*
 * Prints quad_root's result for 2.0.
 */
#include <cstdio>

// C linkage keeps the name unmangled.
extern "C" void quad_root(double x, double *r);

int main() {
  double r;
  quad_root(2.0, &r);
  std::printf("quad root %.6f\n", r);
}
