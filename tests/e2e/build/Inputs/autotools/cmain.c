/* A C program whose work is done by the Fortran library. */
void tally_add(int n);
void tally_report(void);

int main(void) {
  tally_add(5);
  tally_report();
  return 0;
}
