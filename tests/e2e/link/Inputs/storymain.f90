program storymain
  implicit none
  character(40) :: text
  integer :: bytes
  call unit_story('story.txt', bytes, text)
  print '(a,i0,2a)', 'size ', bytes, ', first line: ', trim(text)
end program storymain
