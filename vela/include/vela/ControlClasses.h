// ControlClasses: the class names that the library's factories make, and what a creation
// call's text and its last two integers (a, b) become for each. The factories are built from
// this table (vela/core/PaintManagerFactory.cpp): what it says is what they do.
//
//   PaintManager::CreateControl and CreateArea (an MDialog's too): the manager's factory
//   MPanel::CreateControl and CreateArea: a panel's factory
//
// A name is matched exactly. A name that is not in the table, or is there for the other
// factory only, gives null. Each row reads
//
//   ROW(Class, Factories, (arguments))   made as new Class(parent, id, rect, arguments)
//
// where Factories is Both, Manager or Panel and the arguments are the call's text, a and b,
// or fixed values: a is the control's visible flag and b its enabled flag, 0 or 1, unless a
// row fixes them. The table is a macro taking the row macro, for code that walks the names:
//
//   #define NAME(Class, Factories, Arguments) L#Class,
//   const wchar_t* const kNames[] = {VELA_CONTROL_CLASSES(NAME)};
#pragma once

// clang-format off
#define VELA_CONTROL_CLASSES(ROW) \
    ROW(CArea, Both, (a, 1))                        /* visible a, always enabled */              \
    ROW(MText, Both, (text, a))                     /* its text; visible a */                    \
    ROW(MPicture, Both, (a, b))                     /* visible a, enabled b */                   \
    ROW(MButton, Both, (text, a, b))                /* title text; visible a, enabled b */       \
    ROW(CCheckButton, Both, (text, a, b))           /* title text; visible a, enabled b */       \
    ROW(CRadioButton, Both, (text, a, b))           /* title text; visible a, enabled b */       \
    ROW(CSwitchButton, Both, (a, b))                /* visible a, enabled b */                   \
    ROW(MenuItem, Both, (text, a, 1))               /* title text; visible a, always enabled */  \
    ROW(CPhotoFrame, Both, (a, b))                  /* visible a, enabled b */                   \
    ROW(CSliderPicture, Both, (a, b))               /* visible a, enabled b */                   \
    ROW(CGifPicture, Both, (a, b))                  /* visible a, enabled b */                   \
    ROW(CColorButton, Both, (a, b))                 /* visible a, enabled b */                   \
    ROW(CColorButton2, Panel, (a, 1))               /* visible a, always enabled */              \
    ROW(CColorButton3, Panel, (a, 1))               /* visible a, always enabled */              \
    ROW(MPalette, Both, (a))                        /* visible a */                              \
    ROW(CTextButton, Both, (text, a, b))            /* title text; visible a, enabled b */       \
    ROW(CTimerButton, Both, (text, a, b))           /* title text; visible a, enabled b */       \
    ROW(MButton2, Both, (text, a, 1))               /* title text; visible a, always enabled */  \
    ROW(MButton3, Panel, (text, 1, 1))              /* title text; visible, always enabled */    \
    ROW(MEdit, Both, (text, a, b))                  /* placeholder text; visible a, enabled b */ \
    ROW(CImageButton, Both, (text, a, b))           /* title text; visible a, enabled b */       \
    ROW(MSpinButton, Both, (a, b))                  /* visible a, enabled b */                   \
    ROW(CHelpButton, Both, (text, a, b))            /* title text; visible a, enabled b */       \
    ROW(CImageButton2, Both, (text, a, 1))          /* title text; visible a, always enabled */  \
    ROW(MProgress, Both, (a, b))                    /* visible a, enabled b */                   \
    ROW(MSlider, Both, (a, b))                      /* visible a, enabled b */                   \
    ROW(MSlider2, Panel, (a, b))                    /* visible a, enabled b */                   \
    ROW(MLevelCtrl, Both, (a, b))                   /* visible a, enabled b */                   \
    ROW(MListBox, Both, (a))                        /* visible a */                              \
    ROW(MComboBox, Both, (a, b))                    /* visible a, enabled b */                   \
    ROW(CComboBoxList, Manager, (a, 1))             /* visible a, always enabled */
// clang-format on
