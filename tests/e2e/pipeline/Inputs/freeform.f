program ff
print *, "free in .f"
end
