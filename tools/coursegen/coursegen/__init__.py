"""The sample-course generator of Tavrimo (see ../generate.py)."""
