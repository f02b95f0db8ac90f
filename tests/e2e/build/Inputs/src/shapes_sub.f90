submodule (shapes) shapes_sub
  implicit none
contains
  module procedure square_area
    calls = calls + 1
    a = side * side
  end procedure square_area
end submodule shapes_sub
