program usetwice
  implicit none
  interface
    integer function twice(n)
      integer :: n
    end function twice
  end interface
  print '(a,i0)', 'twice ', twice(21)
end program usetwice
