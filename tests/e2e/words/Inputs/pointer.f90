! Passes a pointer that points nowhere to a dummy that is not a pointer.
program pointer
  integer, pointer :: p => null()
  call show(p)
contains
  subroutine show(x)
    integer :: x
    print *, 'value', x
  end subroutine
end program
