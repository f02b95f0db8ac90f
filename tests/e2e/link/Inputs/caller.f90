program caller
  implicit none
  call greet('caller')
  call helper()
end program caller
