! A free-form program compiled, linked and run through the staged driver.
! RUN: %tulvo %s -o %t && %t | FileCheck %s
! CHECK: Hello from tulvo
program hello
  implicit none
  print '(a)', 'Hello from tulvo'
end program hello
