! A leaf procedure with a local character buffer.
subroutine label(n, text)
  integer, intent(in) :: n
  character(len=*), intent(out) :: text
  character(len=64) :: buffer
  write (buffer, '(a,i0)') 'item ', n
  text = buffer
end subroutine
