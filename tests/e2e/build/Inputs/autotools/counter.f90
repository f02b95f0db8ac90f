! The library's module: its data and the common block of legacy.f are
! global symbols of the shared library, which only position-independent
! code may reach there.
module counter
  use, intrinsic :: iso_c_binding, only: c_int
  implicit none
  integer :: calls = 0
contains
  subroutine tally(n)
    integer, intent(in) :: n
    calls = calls + 1
    call bump(n)
  end subroutine tally

  subroutine tally_add(n) bind(c, name='tally_add')
    integer(c_int), value, intent(in) :: n
    call tally(int(n))
  end subroutine tally_add

  ! Called from C too; its output needs the Fortran run time.
  subroutine report() bind(c, name='tally_report')
    integer, external :: total
    print '(a,i0,a,i0)', 'calls ', calls, ' total ', total()
  end subroutine report
end module counter
