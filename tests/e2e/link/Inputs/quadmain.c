/*
 * Prints quad_root's result for 2.0.
 */
#include <stdio.h>

void quad_root(double x, double *r);

int main(void) {
  double r;
  /* r holds no value before this call. */
  quad_root(2.0, &r);
  printf("quad root %.6f\n", r);
  return 0;
}
