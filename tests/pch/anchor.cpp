// The program that the test programs' precompiled headers are built with: an executable, so
// that the headers are compiled as position-independent executable code, as the tests are.
int main() {
  return 0;
}
