program broken
  implicit none
  call nowhere(
end program broken
