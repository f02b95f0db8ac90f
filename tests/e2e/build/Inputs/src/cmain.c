/* A C program whose work is done by the Fortran library. */
void print_area(double r);

int main(void) {
  print_area(2.0);
  return 0;
}
