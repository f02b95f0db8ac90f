program main
  use geometry
  use series
  implicit none
  print '(a,f10.6)', 'area ', circle_area(2.0_dp)
  print '(a,f10.6)', 'sum  ', partial_sum(1000)
end program main
