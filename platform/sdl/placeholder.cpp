// the window backend
