@ Diagnostic hook 2: records the banner code's context at the banner hook
@ point 0x02155B38. With the script interpreter in r7 it stores the
@ interpreter's first word (the scene), its script variables 2 and 6
@ (words 0x18 and 0x28), the interpreter's address and a run counter, then
@ does the replaced instruction and goes back like the banner routine.
@
@ Loaded at 0x023FA100; 16 words.

        .equ    VUELTA, 0x02155B3C

        .text
        .arm
        stmfd   sp!, {r0-r3, r12}
        ldr     r0, registro
        ldr     r1, [r7]
        str     r1, [r0]
        ldr     r1, [r7, #0x18]
        str     r1, [r0, #4]
        ldr     r1, [r7, #0x28]
        str     r1, [r0, #8]
        str     r7, [r0, #12]
        ldr     r1, [r0, #16]
        add     r1, r1, #1
        str     r1, [r0, #16]
        ldmfd   sp!, {r0-r3, r12}
        ldrsb   r0, [r5, #0xB]          @ the game's own instruction at the hook point
        b       VUELTA

registro: .word 0x023FB010              @ scene, variable 2, variable 6, interpreter, counter
