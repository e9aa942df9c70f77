#pragma once
// Command ids of the framework: the commands that frames, views, documents
// and the application answer by default (new, open, save, print, edit,
// about, exit), with their Windows values. The list is declared once:
// programs get the names as constants here, and the resource generator
// reads the same list, so a resource source names these commands without
// defining them (and a set's ids header never repeats them).
//
// MX_FRAMEWORK_COMMANDS(X) calls X(name, value) once per command. With
// MX_FRAMEWORK_COMMANDS_ONLY defined before the include, only the list is
// declared (the generator, a host tool, includes it so).
// clang-format off
#define MX_FRAMEWORK_COMMANDS(X)                                                  \
    X(ID_FILE_NEW, 0xE100)           /* a new document */                         \
    X(ID_FILE_OPEN, 0xE101)          /* open a document */                        \
    X(ID_FILE_CLOSE, 0xE102)         /* close the active document */              \
    X(ID_FILE_SAVE, 0xE103)          /* save the active document */               \
    X(ID_FILE_SAVE_AS, 0xE104)       /* save it under another name */             \
    X(ID_FILE_PAGE_SETUP, 0xE105)    /* paper and margins */                      \
    X(ID_FILE_PRINT_SETUP, 0xE106)   /* printer choice */                         \
    X(ID_FILE_PRINT, 0xE107)         /* print with the print dialog */            \
    X(ID_FILE_PRINT_DIRECT, 0xE108)  /* print on the default printer at once */   \
    X(ID_FILE_PRINT_PREVIEW, 0xE109) /* the print preview */                      \
    X(ID_EDIT_CLEAR, 0xE120)         /* clear the selection */                    \
    X(ID_EDIT_CLEAR_ALL, 0xE121)     /* clear everything */                       \
    X(ID_EDIT_COPY, 0xE122)          /* copy to the clipboard */                  \
    X(ID_EDIT_CUT, 0xE123)           /* cut to the clipboard */                   \
    X(ID_EDIT_FIND, 0xE124)          /* find a text */                            \
    X(ID_EDIT_PASTE, 0xE125)         /* paste from the clipboard */               \
    X(ID_EDIT_SELECT_ALL, 0xE12A)    /* select everything */                      \
    X(ID_EDIT_UNDO, 0xE12B)          /* undo the last change */                   \
    X(ID_EDIT_REDO, 0xE12C)          /* redo what was undone */                   \
    X(ID_APP_ABOUT, 0xE140)          /* the About box */                          \
    X(ID_APP_EXIT, 0xE141)           /* end the program */                        \
    X(ID_HELP, 0xE146)               /* help on the current context */
// clang-format on

#ifndef MX_FRAMEWORK_COMMANDS_ONLY
#define MX_FRAMEWORK_COMMAND_ENUM(name, value) name = value,
enum : unsigned int { MX_FRAMEWORK_COMMANDS(MX_FRAMEWORK_COMMAND_ENUM) };
#undef MX_FRAMEWORK_COMMAND_ENUM
#endif
