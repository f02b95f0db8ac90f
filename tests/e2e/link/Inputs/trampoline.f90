! An internal procedure passed as an argument: at -O0 gfortran calls it
! through a trampoline on the stack, so the object needs an executable
! stack and ld warns of it at each link.
program trampoline
  implicit none
  integer :: k
  k = 3
  call apply(add_k)
contains
  subroutine add_k(x)
    integer, intent(inout) :: x
    x = x + k
  end subroutine add_k
end program trampoline

subroutine apply(f)
  implicit none
  external :: f
  integer :: n
  n = 4
  call f(n)
  print '(a, i0)', 'applied ', n
end subroutine apply
