program fmain
  use counter
  implicit none
  call tally(3)
  call tally(4)
  call report()
  if (calls /= 2) error stop 'calls'
end program fmain
