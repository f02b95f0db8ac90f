# An object that defines nothing: the body of every run-time library and
# start file that this installation provides only by name.
	.section	.note.GNU-stack,"",@progbits
