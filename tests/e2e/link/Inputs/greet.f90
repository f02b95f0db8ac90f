subroutine greet(who)
  implicit none
  character(*), intent(in) :: who
  print '(2a)', 'greetings, ', who
end subroutine greet
