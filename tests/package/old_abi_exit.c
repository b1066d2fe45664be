/* A freestanding program for the handheld's old ARM ABI (OABI): it ends at once
   with status 42 through the old ABI's exit call, which an EABI kernel interface
   would not take. The package tests pack it as the handheld's game. */
void _start(void)
{
    __asm__ volatile("mov r0, #42\n\tswi #0x900001\n");
}
