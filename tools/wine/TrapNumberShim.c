/* Preloaded into 32-bit programs run by the user-mode emulator, which reports trap number -1 in
 * the signal context of every fault. wine reads the trap number to tell an access violation from
 * an illegal instruction, so without this every fault becomes an illegal instruction. The shim
 * wraps the fault handlers and puts back the trap number the processor would have reported. */
typedef struct {
    union {
        void (*handler)(int);
        void (*action)(int, void*, void*);
    } u;
    unsigned long mask[32];
    int flags;
    void (*restorer)(void);
} Action;

typedef struct {
    int signo, errno_, code;
} Info;

extern void* dlsym(void*, const char*);
#define RTLD_NEXT ((void*)-1l)
enum { SigIll = 4, SigTrap = 5, SigBus = 7, SigFpe = 8, SigSegv = 11, SaSiginfo = 4, Slots = 12 };
enum { TrapNoIndex = 12 }; /* REG_TRAPNO in the i386 mcontext gregs */

static void (*realAction[Slots])(int, void*, void*);

static int TrapFor(int sig, int code) {
    switch (sig) {
    case SigSegv:
        return code == 1 || code == 2 ? 14 : 13; /* page fault, else general protection */
    case SigIll:
        return 6;
    case SigBus:
        return 11;
    case SigTrap:
        return code == 0x80 ? 3 : 1; /* int3, else single step */
    case SigFpe:
        return code == 1 ? 0 : code == 2 ? 4 : 16;
    }
    return -1;
}

static void Trampoline(int sig, void* info, void* context) {
    /* ucontext: flags, link, stack (3 words), then the gregs */
    int* gregs = (int*)((char*)context + 20);
    if (gregs[TrapNoIndex] == -1)
        gregs[TrapNoIndex] = TrapFor(sig, ((Info*)info)->code);
    realAction[sig](sig, info, context);
}

static int Wrapped(int sig) {
    return sig == SigSegv || sig == SigIll || sig == SigBus || sig == SigTrap || sig == SigFpe;
}

int sigaction(int sig, const Action* act, Action* old) {
    static int (*next)(int, const Action*, Action*);
    if (!next)
        next = (int (*)(int, const Action*, Action*))dlsym(RTLD_NEXT, "sigaction");
    if (!Wrapped(sig))
        return next(sig, act, old);
    void (*previous)(int, void*, void*) = realAction[sig];
    Action copy;
    const Action* use = act;
    if (act && (act->flags & SaSiginfo)) {
        copy = *act;
        copy.u.action = Trampoline;
        use = &copy;
    }
    int result = next(sig, use, old);
    if (result == 0) {
        if (old && old->u.action == Trampoline)
            old->u.action = previous;
        if (act)
            realAction[sig] = (act->flags & SaSiginfo) ? act->u.action : 0;
    }
    return result;
}
