~Version information
 VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0
 WRAP.   NO  : ONE LINE PER DEPTH STEP
~Well information
 WELL.   A1  : WELL
 NULL.   -999.25 : NULL VALUE
~Curve information
 DEPT.M      : DEPTH
 GR  .API    : GAMMA RAY
 SP  .MV     : SPONTANEOUS POTENTIAL
~A
 999.0  50.0  -20
 1000.0  60.5  -999.25
 1001.0  -999.25  -22
