~W
~W
NULL. 0
~A
1 I