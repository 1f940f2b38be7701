(defun f (x / y) (setq y (* x 2.5)) (list y "a\"b\n" 'sym 1e10 -0.5 (cons 1 2)))
; comment
(quote (a . b))
