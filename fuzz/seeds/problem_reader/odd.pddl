(define (problem odd) (:domain blocks) ; comment
 (:objects a b - block c d - ball e)
 (:init (on a b) (not (on b a)) (= (total-cost) 0))
 (:goal (and (on a b) (or (on b a)))) (:metric minimize (total-cost)))
