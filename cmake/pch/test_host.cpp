// The program the test programs' shared precompiled header is built with
// (see cmake/mx.cmake): a program, so that it is compiled as they are.
int main() { return 0; }
