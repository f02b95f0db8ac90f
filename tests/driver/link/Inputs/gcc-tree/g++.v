Using built-in specs.
Target: x86_64-fake-linux
Configured with: ../configure --prefix=@ROOT@ --with-gxx-include-dir=@ROOT@/include/c++/12
gcc version 12.2.0 (GCC)
