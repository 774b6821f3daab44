// An uninitialised section that covers the host's fixed addresses 0x401000-0xB80000. A program
// linked with this file at image base 0x400000 (and .gamemem placed at 0x401000) owns those
// pages itself, which is the only way to have them under wine.
asm(".section .gamemem,\"bw\"\n"
    ".space 0x77F000\n"
    ".text\n");
