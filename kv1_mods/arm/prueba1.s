@ Diagnostic hook 1: counts how often injected code runs at all. The game's
@ function return at 0x0205F384 is redirected here; the routine adds one to
@ the counter and does that return itself.
@
@ Loaded at 0x023FA000; 8 words.

        .text
        .arm
        stmfd   sp!, {r0-r3, r12}
        ldr     r0, contador
        ldr     r1, [r0]
        add     r1, r1, #1
        str     r1, [r0]
        ldmfd   sp!, {r0-r3, r12}
        ldmfd   sp!, {r4-r11, pc}       @ the game's own return at the hook point

contador: .word 0x023FB000
