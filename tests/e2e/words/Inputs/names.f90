! An external procedure, whose name the object defines.
subroutine greet
end subroutine
