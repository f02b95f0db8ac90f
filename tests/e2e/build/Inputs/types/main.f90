program types
  use steps
  implicit none
  print '(a,i0)', 'stepped ', stepped(10)
end program types
