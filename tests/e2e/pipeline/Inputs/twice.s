	.text
	.globl	twice_
	.type	twice_, @function
twice_:
	movl	(%rdi), %eax
	addl	%eax, %eax
	ret
	.section	.note.GNU-stack,"",@progbits
