/* Calls Fortran routines through the names fc.h gives them. */
#include "fc.h"
#include <stdio.h>

void fc_add_two(const int *n, int *k);
double fc_stats_mean_of(const int *n, const double *x);

int main(void) {
  int n = 40, k = 0, len = 4;
  double x[] = {1.0, 2.0, 3.0, 6.0};
  fc_add_two(&n, &k);
  printf("add_two %d\n", k);
  printf("mean_of %.2f\n", fc_stats_mean_of(&len, x));
  return 0;
}
