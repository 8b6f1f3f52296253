@ The technique banner's grade mark. The game's banner code is redirected
@ here from 0x02155B38, with the banner object in r7 and, at sp + 0x80, the
@ number of the player whose technique the banner shows. The routine looks
@ the (player, technique) pair up in the marks table the library keeps and
@ points the banner's graphic (object word 0x64) at that mark's name; no
@ entry means mark 0. It leaves what it did in the banner record for the
@ library's log, then does the instruction it replaced and goes back.
@
@ Loaded at 0x023FA200; 29 instructions and 3 address words, 128 bytes.

        .equ    VUELTA, 0x02155B3C      @ the instruction after the hook point

        .text
        .arm
        stmfd   sp!, {r0-r3, r12, lr}
        ldr     r0, [r7, #0x60]         @ technique shown by the banner
        ldr     r1, [sp, #0x80 + 6 * 4] @ player, past the six saved words
        ldr     r2, tabla
        mov     r3, #0                  @ mark when nothing matches
buscar:
        ldrh    r12, [r2]               @ entry's player; 0 ends the table
        cmp     r12, #0
        beq     poner
        cmp     r12, r1
        bne     siguiente
        ldrh    r12, [r2, #2]           @ entry's technique
        cmp     r12, r0
        ldreq   r3, [r2, #4]
        beq     poner
siguiente:
        add     r2, r2, #8
        b       buscar
poner:
        ldr     r2, nombres
        add     r2, r2, r3, lsl #3      @ names are 8 bytes apart
        str     r2, [r7, #0x64]
        ldr     r12, registro
        str     r0, [r12]
        str     r1, [r12, #4]
        str     r2, [r12, #8]
        ldr     r3, [r12, #12]
        add     r3, r3, #1
        str     r3, [r12, #12]
        ldmfd   sp!, {r0-r3, r12, lr}
        ldrsb   r0, [r5, #0xB]          @ the game's own instruction at the hook point
        b       VUELTA

tabla:    .word 0x023FB100              @ marks table: (technique << 16 | player, mark) pairs
nombres:  .word 0x023FA400              @ graphic names, 8 bytes each
registro: .word 0x023FB0E0              @ technique, player, name address, counter
